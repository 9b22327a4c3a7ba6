import { fileURLToPath } from 'node:url';

/**
 * Module aliases every build of the client needs (the application, the test pages, the tests):
 * y-monaco reaches into Monaco's esm/ folder, which Monaco's package exports no longer name.
 */
export const sharedAliases = [
  { find: /^monaco-editor\/esm\/vs\/(.*)$/, replacement: fileURLToPath(new URL('../node_modules/monaco-editor/esm/vs/$1', import.meta.url)) },
];
