// The web build's settings for one flavour of the shell (config/acl/flavours/<name>.json),
// printed as shell `export` lines for scripts/build.sh:
//   node web/scripts/flavour_env.mjs config/acl/flavours/release.json
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

/** VITE_FLAVOUR, VITE_API_BASE_URL and, when the realtime server has a host of its own, VITE_REALTIME_URL. */
export function flavourEnv(flavour) {
  const env = { VITE_FLAVOUR: flavour.flavour, VITE_API_BASE_URL: flavour.api_origin };
  if (new URL(flavour.realtime_origin).host !== new URL(flavour.api_origin).host) {
    env.VITE_REALTIME_URL = flavour.realtime_origin;
  }
  return env;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const file = process.argv[2];
  if (!file) {
    console.error('usage: flavour_env.mjs <flavour.json>');
    process.exit(2);
  }
  const env = flavourEnv(JSON.parse(readFileSync(file, 'utf8')));
  for (const [name, value] of Object.entries(env)) {
    if (!/^[\w:/.\-]+$/.test(value)) throw new Error(`${name} holds characters a URL origin does not: ${value}`);
    console.log(`export ${name}='${value}'`);
  }
}
