/** Languages of code blocks: which ones are highlighted, and the file name a block downloads as. */

export const HIGHLIGHT_LANGUAGES = [
  'apache', 'bash', 'c', 'clojure', 'coffeescript', 'cpp', 'csharp', 'css', 'd', 'dart', 'diff', 'django',
  'dockerfile', 'elixir', 'elm', 'erlang', 'fortran', 'fsharp', 'go', 'graphql', 'groovy', 'haskell', 'http',
  'ini', 'java', 'javascript', 'json', 'julia', 'kotlin', 'lua', 'makefile', 'markdown', 'matlab', 'nginx',
  'objectivec', 'perl', 'php', 'plaintext', 'powershell', 'properties', 'python', 'r', 'ruby', 'rust', 'scala',
  'shell', 'smalltalk', 'sql', 'swift', 'typescript', 'vbnet', 'xml', 'yaml',
] as const;

export type HighlightLanguage = (typeof HIGHLIGHT_LANGUAGES)[number];

const EXTENSION_BY_LANGUAGE: Readonly<Record<string, string>> = {
  apache: 'conf', bash: 'sh', c: 'c', clojure: 'clj', coffeescript: 'coffee', cpp: 'cpp', csharp: 'cs',
  css: 'css', d: 'd', dart: 'dart', diff: 'diff', django: 'django', dockerfile: 'dockerfile', elixir: 'ex',
  elm: 'elm', erlang: 'erl', fortran: 'f90', fsharp: 'fs', go: 'go', graphql: 'graphql', groovy: 'groovy',
  haskell: 'hs', html: 'html', http: 'http', ini: 'ini', java: 'java', javascript: 'js', json: 'json',
  julia: 'jl', kotlin: 'kt', lua: 'lua', makefile: 'mk', markdown: 'md', matlab: 'm', nginx: 'conf',
  objectivec: 'm', perl: 'pl', php: 'php', powershell: 'ps1', properties: 'properties', python: 'py', r: 'r',
  ruby: 'rb', rust: 'rs', scala: 'scala', shell: 'sh', smalltalk: 'st', sql: 'sql', swift: 'swift',
  typescript: 'ts', vbnet: 'vb', xml: 'xml', yaml: 'yml',
};

export const UNTITLED_CODE_FILE = 'Untitled';
const NO_LANGUAGE_EXTENSION = 'txt';

/** The download extension of a language: from the table, else the language itself, "txt" without one. */
export function codeFileExtension(language: string): string {
  if (language === '') return NO_LANGUAGE_EXTENSION;
  return Object.hasOwn(EXTENSION_BY_LANGUAGE, language) ? EXTENSION_BY_LANGUAGE[language]! : language;
}

/**
 * The file name of a code block: the title with every run of characters that file systems refuse
 * (\ / : * ? " < > | and line breaks) made one blank, trimmed, "Untitled" when nothing is left,
 * then "." and the extension.
 */
export function codeFileName(title: string, language: string): string {
  const base = title.replace(/[\\/:*?"<>|\r\n]+/g, ' ').trim() || UNTITLED_CODE_FILE;
  return `${base}.${codeFileExtension(language)}`;
}

/** The highlighter's name for a block language: "plaintext" without one, "html" as "xml". */
export function highlightLanguageOf(language: string): string {
  if (language === '') return 'plaintext';
  if (language === 'html') return 'xml';
  return language;
}
