/** Raw network, web storage and shell-bridge access stays inside the modules that wrap them. */
const RULES: Array<[RegExp, string[]]> = [
  [/\bfetch\s*\(/, ['./api/browser_transport.ts']],
  [/\b(localStorage|sessionStorage)\b/, ['./platform/web_storage.ts']],
  [/__ZENTROVA_ONE__/, ['./platform/runtime.ts']],
];

const sources = import.meta.glob<string>(
  ['./**/*.{ts,tsx}', '../packages/*/src/**/*.{ts,tsx}', '!./**/*.test.{ts,tsx}', '!./testing/**', '!../packages/**/*.test.{ts,tsx}'],
  { query: '?raw', import: 'default', eager: true },
);

it('no module outside the wrappers calls fetch, web storage or the shell bridge directly', () => {
  expect(Object.keys(sources).length).toBeGreaterThan(20);
  const offences: string[] = [];
  for (const [name, source] of Object.entries(sources)) {
    const code = source.replace(/^\s*(\/\/|\*|\/\*).*$/gm, '');
    for (const [pattern, allowed] of RULES) if (pattern.test(code) && !allowed.includes(name)) offences.push(`${name}: ${pattern}`);
  }
  expect(offences).toEqual([]);
});
