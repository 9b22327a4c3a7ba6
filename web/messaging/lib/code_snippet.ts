/** The code snippet dialog's language list and the message a shared snippet becomes. */
import { encodeMentions, type MentionCandidate } from './mentions';

export interface SnippetLanguage {
  label: string;
  id: string;
}

const LABELS = [
  'Apache', 'Bash', 'C#', 'C', 'C++', 'Clojure', 'CoffeeScript', 'CSS', 'D', 'Dart', 'Diff', 'Django', 'Dockerfile',
  'Elixir', 'Elm', 'Erlang', 'F#', 'Fortran', 'Go', 'GraphQL', 'Groovy', 'Haskell', 'HTML', 'HTTP', 'Ini', 'Java',
  'JavaScript', 'JSON', 'Julia', 'Kotlin', 'Lua', 'Makefile', 'Markdown', 'MATLAB', 'Nginx', 'Objective-C', 'Perl',
  'PHP', 'Plain text', 'PowerShell', 'Properties', 'Python', 'R', 'Ruby', 'Rust', 'Scala', 'Shell', 'Smalltalk', 'SQL',
  'Swift', 'TypeScript', 'VB.NET', 'XML', 'YAML',
];
const SPECIAL_IDS: Record<string, string> = {
  'C#': 'csharp', 'C++': 'cpp', 'F#': 'fsharp', 'Objective-C': 'objectivec', 'VB.NET': 'vbnet', 'Plain text': '',
};

export const SNIPPET_LANGUAGES: readonly SnippetLanguage[] = LABELS.map((label) => ({
  label,
  id: SPECIAL_IDS[label] ?? label.toLowerCase().replace(/[^a-z0-9]/g, ''),
}));

export function filterSnippetLanguages(search: string): SnippetLanguage[] {
  const needle = search.toLowerCase();
  return SNIPPET_LANGUAGES.filter((l) => l.label.toLowerCase().includes(needle));
}

/** The label of a language id, or the id itself when it is not in the list. */
export function snippetLanguageLabel(id: string): string {
  return SNIPPET_LANGUAGES.find((l) => l.id === id)?.label ?? id;
}

export interface SharedSnippet {
  title: string;
  language: string;
  code: string;
  comment: string;
}

/** The comment (mentions stored) and a line break, then the fenced block with its head. */
export function snippetMessage(snippet: SharedSnippet, members: readonly MentionCandidate[]): string {
  const title = snippet.title.replace(/[|\r\n]+/g, ' ').trim();
  const head = snippet.language + (title ? `|${title}` : '');
  const comment = snippet.comment ? `${encodeMentions(snippet.comment, members)}\n` : '';
  return `${comment}\`\`\`${head}\n${snippet.code}\n\`\`\``;
}
