/**
 * Mentions: what the member types ("@" and a display name) against what is stored ("<@" user id ">").
 */

/** A person who can be mentioned; people without an id or with a blank name are skipped. */
export interface MentionCandidate {
  id?: string | null;
  name?: string | null;
}

/** A stored mention: "<@" and a user id of letters, digits, "_" and "-", then ">". */
export const STORED_MENTION = /<@([A-Za-z0-9_-]+)>/g;

/** Letters, digits, "_", "." and "-" glue an "@" or a name end to the word around it. */
export function isMentionWordChar(ch: string | undefined): boolean {
  if (ch === undefined) return false;
  return /[\p{L}\p{N}_.-]/u.test(ch);
}

interface NameBucket {
  /** Candidates whose name starts with this character, longest name first. */
  candidates: { id: string; name: string }[];
}

/**
 * Turns "@Name" into "<@id>" for the longest candidate name written at each "@" that stands at a word
 * start and whose name ends at a word end. "@Anabel" stays text when only Ana is a candidate, and an
 * e-mail address such as ana@lee.dev is never a mention because its "@" follows a letter.
 */
export function encodeMentions(text: string, candidates: readonly MentionCandidate[]): string {
  const buckets = bucketByFirstChar(candidates);
  if (buckets.size === 0 || !text.includes('@')) return text;
  let out = '';
  let copiedUpTo = 0;
  let i = text.indexOf('@');
  while (i !== -1) {
    let next = i + 1;
    if (!isMentionWordChar(text[i - 1])) {
      const match = matchCandidate(text, i + 1, buckets);
      if (match) {
        out += text.slice(copiedUpTo, i) + `<@${match.id}>`;
        copiedUpTo = i + 1 + match.name.length;
        next = copiedUpTo;
      }
    }
    i = text.indexOf('@', next);
  }
  return out + text.slice(copiedUpTo);
}

function bucketByFirstChar(candidates: readonly MentionCandidate[]): Map<string, NameBucket> {
  const usable = candidates
    .filter((c): c is { id: string; name: string } => !!c.id && !!c.name && c.name.trim() !== '')
    .sort((a, b) => b.name.length - a.name.length);
  const buckets = new Map<string, NameBucket>();
  for (const c of usable) {
    const first = c.name[0]!;
    let bucket = buckets.get(first);
    if (!bucket) buckets.set(first, (bucket = { candidates: [] }));
    bucket.candidates.push({ id: c.id, name: c.name });
  }
  return buckets;
}

function matchCandidate(text: string, at: number, buckets: Map<string, NameBucket>): { id: string; name: string } | null {
  const bucket = buckets.get(text[at] ?? '');
  if (!bucket) return null;
  for (const c of bucket.candidates) {
    if (text.startsWith(c.name, at) && !isMentionWordChar(text[at + c.name.length])) return c;
  }
  return null;
}

/** Replaces every stored mention by "@" and the name the lookup gives for its id. */
export function decodeMentions(text: string, nameOf: (userId: string) => string): string {
  return text.replace(STORED_MENTION, (_whole, id: string) => `@${nameOf(id)}`);
}
