// Shared by the tests that run the desktop shell's injected bridge script outside the shell: the
// script as the shell injects it, and bodies of known bytes to send through it.
import { readFileSync } from 'node:fs';

const source = readFileSync(new URL('../../../src/framework/bridge_script.hpp', import.meta.url), 'utf8');
export const bridgeScript = /kBridgeScript = R"JS\(([\s\S]*?)\)JS";/.exec(source)?.[1] ?? '';

export type Bridge = { invoke: (command: string, args?: unknown, options?: { headers?: Record<string, string> }) => Promise<unknown> };

export const MiB = 1 << 20;
export const pattern = (n: number) => {
  const bytes = new Uint8Array(n);
  for (let i = 0; i < n; i++) bytes[i] = (i * 131 + (i >>> 9)) & 255;
  return bytes;
};
// Large arrays compared as buffers (a deep comparison of mebibytes takes the test's whole time).
export const same = (a: Uint8Array, b: Uint8Array) => Buffer.from(a.buffer, a.byteOffset, a.byteLength).equals(Buffer.from(b.buffer, b.byteOffset, b.byteLength));
