/** Mentions in message text: "@Ann Lee" typed by a person is stored as "<@id>". */

const WORD_CHAR = /[\p{L}\p{N}_.-]/u;

export interface Mentionable {
  id?: string | null;
  name?: string | null;
}

/** Replaces "@Name" with "<@id>", longest names first, only at a word start and before a word end. */
export function encodeMentions(text: string, people: readonly Mentionable[]): string {
  const candidates = people
    .filter((p): p is { id: string; name: string } => !!p.id && !!p.name && p.name.trim() !== '')
    .sort((a, b) => b.name.length - a.name.length);
  if (candidates.length === 0) return text;
  let out = '';
  let i = 0;
  while (i < text.length) {
    const atWordStart = text[i] === '@' && (i === 0 || !WORD_CHAR.test(text[i - 1]!));
    const match = atWordStart
      ? candidates.find((p) => {
          if (!text.startsWith(p.name, i + 1)) return false;
          const after = text[i + 1 + p.name.length];
          return after === undefined || !WORD_CHAR.test(after);
        })
      : undefined;
    if (match) {
      out += `<@${match.id}>`;
      i += 1 + match.name.length;
    } else {
      out += text[i];
      i++;
    }
  }
  return out;
}

/** Turns every "<@id>" back into "@" and the person's name. */
export function decodeMentions(text: string, nameOf: (id: string) => string): string {
  return text.replace(/<@([A-Za-z0-9_-]+)>/g, (_, id: string) => `@${nameOf(id)}`);
}
