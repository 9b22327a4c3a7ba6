/** The editor language of a file path, and the kind of icon its tab shows. */

const LANGUAGES: Readonly<Record<string, string>> = {
  ts: 'typescript', tsx: 'typescript',
  js: 'javascript', jsx: 'javascript', mjs: 'javascript', cjs: 'javascript',
  json: 'json', jsonc: 'json',
  html: 'html', htm: 'html', svelte: 'html',
  css: 'css', scss: 'scss', less: 'less',
  py: 'python',
  java: 'java', go: 'go', sql: 'sql', xml: 'xml', php: 'php', swift: 'swift',
  rs: 'rust', cs: 'csharp',
  cpp: 'cpp', h: 'cpp', hpp: 'cpp', c: 'c',
  md: 'markdown', mdx: 'markdown',
  yml: 'yaml', yaml: 'yaml',
  toml: 'ini', ini: 'ini',
  sh: 'shell', bash: 'shell', zsh: 'shell',
  dockerfile: 'dockerfile',
  graphql: 'graphql', vue: 'vue',
  rb: 'ruby', kt: 'kotlin',
};

const lastSegment = (path: string) => path.slice(path.lastIndexOf('/') + 1);

export function codeLanguageFor(path: string): string {
  const name = lastSegment(path);
  if (name.toLowerCase() === 'dockerfile') return 'dockerfile';
  const dot = name.lastIndexOf('.');
  if (dot <= 0) return 'plaintext';
  return LANGUAGES[name.slice(dot + 1).toLowerCase()] ?? 'plaintext';
}

export type CodeFileIconKind = 'test' | 'container' | 'braces' | 'document' | 'code';

const TEST_FILE = /\.(test|spec)\.[cm]?(js|ts|jsx|tsx)$/;

export function codeFileIconKind(path: string): CodeFileIconKind {
  const name = lastSegment(path).toLowerCase();
  if (TEST_FILE.test(name) || name.includes('__tests__')) return 'test';
  if (name === 'dockerfile' || name.endsWith('.dockerfile') || name.startsWith('dockerfile.')) return 'container';
  if (name.endsWith('.json')) return 'braces';
  if (name.endsWith('.md') || name.endsWith('.mdx')) return 'document';
  return 'code';
}
