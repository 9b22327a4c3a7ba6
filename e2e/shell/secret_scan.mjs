// Looks for session tokens where they must not be: files the app wrote (its
// local database, WebKit's data and cache folders) and texts (web storage,
// what the app printed). The keyring is the one place they belong.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';

// The tokens the keyring holds now (both of them), as the app stored them.
export async function readTokens(app) {
  const tokens = [];
  for (const account of ['zentrova-one:accessToken', 'zentrova-one:refreshToken']) {
    const answer = await app.invoke('get_secure_token', { service: 'zentrova-one', account });
    if (typeof answer?.ok === 'string' && answer.ok) tokens.push(answer.ok);
  }
  return tokens;
}

function filesUnder(dir, skip) {
  if (!existsSync(dir)) return [];
  const out = [];
  for (const entry of readdirSync(dir)) {
    const full = path.join(dir, entry);
    if (skip.includes(entry)) continue;
    const info = statSync(full, { throwIfNoEntry: false });
    if (info?.isDirectory()) out.push(...filesUnder(full, skip));
    else if (info?.isFile()) out.push(full);
  }
  return out;
}

// The parts of a token worth looking for: the whole, and a JWT's signature
// (a token split across lines or re-encoded still carries it whole).
function needles(tokens) {
  const set = new Set();
  for (const token of tokens) {
    set.add(token);
    const parts = token.split('.');
    if (parts.length === 3 && parts[2].length >= 20) set.add(parts[2]);
  }
  return [...set];
}

// Answers "where: which" for every token found; `files` are folders searched
// whole (the keyring folder skipped), `texts` named texts.
export function findSecrets(tokens, { files = [], texts = {} }) {
  const found = [];
  const look = (where, text) => {
    for (const needle of needles(tokens)) if (text.includes(needle)) found.push(`${where}: ${needle.slice(0, 12)}…`);
  };
  for (const dir of files) {
    for (const file of filesUnder(dir, ['keyrings'])) look(file, readFileSync(file).toString('latin1'));
  }
  for (const [where, text] of Object.entries(texts)) look(where, text);
  return found;
}
