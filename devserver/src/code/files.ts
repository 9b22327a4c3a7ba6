/** Paths and languages of workspace files, and edits of whole-line ranges. */

const LANGUAGES: Record<string, string> = {
  ts: 'typescript', tsx: 'typescript', js: 'javascript', jsx: 'javascript', mjs: 'javascript', cjs: 'javascript',
  json: 'json', jsonc: 'json', html: 'html', htm: 'html', svelte: 'html', css: 'css', scss: 'scss', less: 'less',
  py: 'python', java: 'java', go: 'go', sql: 'sql', xml: 'xml', php: 'php', swift: 'swift', rs: 'rust', cs: 'csharp',
  cpp: 'cpp', h: 'cpp', hpp: 'cpp', c: 'c', md: 'markdown', mdx: 'markdown', yml: 'yaml', yaml: 'yaml', toml: 'ini', ini: 'ini',
  sh: 'shell', bash: 'shell', zsh: 'shell', dockerfile: 'dockerfile', graphql: 'graphql', vue: 'vue', rb: 'ruby', kt: 'kotlin',
};

export function languageOf(path: string): string {
  const name = path.slice(path.lastIndexOf('/') + 1);
  if (name.toLowerCase() === 'dockerfile') return 'dockerfile';
  const dot = name.lastIndexOf('.');
  if (dot <= 0) return 'plaintext';
  return LANGUAGES[name.slice(dot + 1).toLowerCase()] ?? 'plaintext';
}

/** A relative, slash-separated path without empty, "." or ".." segments; null when it is not one. */
export function cleanPath(value: unknown): string | null {
  if (typeof value !== 'string' || value.length === 0 || value.length > 500) return null;
  // eslint-disable-next-line no-control-regex
  if (value.startsWith('/') || value.includes('\\') || /[\u0000-\u001f\u007f]/.test(value)) return null;
  const segments = value.split('/');
  if (segments.some((s) => s === '' || s === '.' || s === '..' || s.trim() !== s)) return null;
  return value;
}

export const isUnder = (path: string, folder: string) => path === folder || path.startsWith(`${folder}/`);

/**
 * Applies a suggestion to a text: the original text, when given, is replaced where it stands inside
 * lines `startLine` to `endLine`; without one, those whole lines are replaced. Null when the lines
 * are gone or no longer hold the original text, so a stale suggestion never overwrites other code.
 */
export function applySuggestion(text: string, startLine: number, endLine: number, proposed: string, original?: string): string | null {
  const lines = text.split('\n');
  if (startLine < 1 || endLine < startLine || endLine > lines.length) return null;
  let from = 0;
  for (let i = 0; i < startLine - 1; i++) from += lines[i].length + 1;
  let to = from;
  for (let i = startLine - 1; i < endLine; i++) to += lines[i].length + (i < endLine - 1 ? 1 : 0);
  if (original === undefined || original === '') return text.slice(0, from) + proposed + text.slice(to);
  const at = text.slice(from, to).indexOf(original);
  if (at < 0) return null;
  return text.slice(0, from + at) + proposed + text.slice(from + at + original.length);
}
