// The site served by Debian's nginx, in the ways real servers send it: its files as they are
// (`plain`), compressed on the fly with no length said (`gzip`), or kept compressed beside each
// file and sent with the compressed length (`precompressed`, nginx's gzip_static). nginx runs as
// a process of the test's own, as a user without rights when the test is root, on a free port,
// with its configuration, logs and (for `precompressed`) a copy of the site in a folder of its
// own. `requests` reads nginx's log: every request it answered with its path and bytes sent.
import { spawn } from "node:child_process";
import { chmod, cp, mkdtemp, readdir, readFile, rm, writeFile } from "node:fs/promises";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

export const nginxPath = process.env.NGINX ?? "/usr/sbin/nginx";
export const ways = ["plain", "gzip", "precompressed"];

async function freePort() {
  const probe = createServer();
  await new Promise((done) => probe.listen(0, "127.0.0.1", done));
  const { port } = probe.address();
  await new Promise((done) => probe.close(done));
  return port;
}

const compression = {
  plain: "gzip off;",
  gzip: "gzip on; gzip_comp_level 6; gzip_min_length 0; gzip_types *;",
  precompressed: "gzip_static on;",
};

export async function serveWithNginx(siteDir, way) {
  const dir = await mkdtemp(join(tmpdir(), "shardsight-nginx-"));
  let root = siteDir;
  if (way === "precompressed") {
    root = join(dir, "site");
    await cp(siteDir, root, { recursive: true });
    for (const name of await readdir(root)) {
      await writeFile(join(root, name + ".gz"), gzipSync(await readFile(join(root, name)), { level: 9 }));
    }
  }
  const port = await freePort();
  const config = join(dir, "nginx.conf");
  await writeFile(config, `
daemon off;
master_process off;
worker_processes 1;
pid ${dir}/nginx.pid;
error_log ${dir}/error.log warn;
events { worker_connections 64; }
http {
  types {
    text/html html; text/javascript js; application/wasm wasm; application/octet-stream data;
    application/manifest+json webmanifest; image/png png;
  }
  log_format served '$uri $status $body_bytes_sent';
  access_log ${dir}/access.log served;
  client_body_temp_path ${dir}/body;
  proxy_temp_path ${dir}/proxy;
  fastcgi_temp_path ${dir}/fastcgi;
  uwsgi_temp_path ${dir}/uwsgi;
  scgi_temp_path ${dir}/scgi;
  server {
    listen 127.0.0.1:${port};
    root ${root};
    add_header Cache-Control no-cache;
    ${compression[way]}
  }
}
`);
  // Root runs it as nobody, which may read the site and write its own folder.
  const asRoot = process.getuid?.() === 0;
  if (asRoot) await chmod(dir, 0o777);
  const server = spawn(nginxPath, ["-p", dir, "-c", config, "-e", join(dir, "error.log")], {
    stdio: ["ignore", "ignore", "pipe"],
    ...(asRoot ? { uid: 65534, gid: 65534 } : {}),
  });
  let said = "";
  server.stderr.on("data", (chunk) => { said += chunk; });
  const url = `http://127.0.0.1:${port}/`;
  for (let tries = 0; ; ++tries) {
    if (server.exitCode !== null) throw new Error(`nginx stopped: ${said}`);
    try {
      await fetch(url, { method: "HEAD" });
      break;
    } catch {
      if (tries > 100) throw new Error(`nginx did not answer on ${url}: ${said}`);
      await new Promise((done) => setTimeout(done, 50));
    }
  }
  return {
    url,
    async requests() {
      const log = await readFile(join(dir, "access.log"), "utf8").catch(() => "");
      return log.split("\n").filter(Boolean).map((line) => {
        const [path, status, bytes] = line.split(" ");
        return { path, status: Number(status), bytes: Number(bytes) };
      });
    },
    async close() {
      server.kill();
      await new Promise((done) => (server.exitCode !== null ? done() : server.once("exit", done)));
      await rm(dir, { recursive: true, force: true });
    },
  };
}
