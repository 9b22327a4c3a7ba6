/**
 * Text edits of the composer, kept free of React: the mention and slash queries at the caret,
 * taking a row of either list, the marker toggles and plain insertion. Every edit answers the new
 * text and the selection to restore.
 */

export interface TextEdit {
  text: string;
  selectionStart: number;
  selectionEnd: number;
}

export interface SlashCommand {
  command: string;
  description: string;
}

export const SLASH_COMMANDS: readonly SlashCommand[] = [
  { command: '/task', description: 'Create a task from this message' },
  { command: '/remind', description: 'Set a reminder' },
  { command: '/meeting', description: 'Schedule a meeting' },
  { command: '/poll', description: 'Create a poll' },
];

export const COMPOSER_EMOJI = [
  '😀', '😂', '😊', '😍', '🤔', '😅', '😢', '😡', '👍', '👎', '👏', '🙌',
  '🎉', '🔥', '❤️', '💯', '✅', '❌', '⚠️', '🚀', '👀', '🙏', '💡', '📌',
] as const;

export const MENTION_LIST_LIMIT = 6;

/** The "@" query ending at the caret: the "@" stands at the start or after whitespace. */
export interface MentionQuery {
  at: number;
  typed: string;
}

export function mentionQueryAt(text: string, caret: number): MentionQuery | null {
  const match = /(^|\s)@([\p{L}\p{N}_.-]*)$/u.exec(text.slice(0, caret));
  if (!match) return null;
  return { at: caret - match[2]!.length - 1, typed: match[2]! };
}

export function filterMembers<M extends { name: string }>(members: readonly M[], typed: string): M[] {
  const needle = typed.toLowerCase();
  return members.filter((m) => m.name.toLowerCase().includes(needle)).slice(0, MENTION_LIST_LIMIT);
}

/** Replaces "@" and the typed part by "@", the name and one blank; keeps the text after the caret. */
export function takeMention(text: string, caret: number, query: MentionQuery, name: string): TextEdit {
  const inserted = `@${name} `;
  const next = text.slice(0, query.at) + inserted + text.slice(caret);
  const at = query.at + inserted.length;
  return { text: next, selectionStart: at, selectionEnd: at };
}

/** The slash query: the text starts with "/" and holds no blank; null otherwise. */
export function slashQuery(text: string): string | null {
  return text.startsWith('/') && !/\s/.test(text) ? text.slice(1).toLowerCase() : null;
}

export function filterCommands(typed: string): SlashCommand[] {
  return SLASH_COMMANDS.filter((c) => c.command.slice(1).startsWith(typed));
}

export function takeCommand(command: string): TextEdit {
  const text = `${command} `;
  return { text, selectionStart: text.length, selectionEnd: text.length };
}

export function insertAt(text: string, start: number, end: number, inserted: string): TextEdit {
  const at = start + inserted.length;
  return { text: text.slice(0, start) + inserted + text.slice(end), selectionStart: at, selectionEnd: at };
}

/** The same marker opens and closes: unwrap a selection that holds the markers, else around it, else wrap. */
export function toggleMarker(text: string, start: number, end: number, marker: string): TextEdit {
  const sel = text.slice(start, end);
  const m = marker.length;
  const single = m === 1;
  const doubled = marker + marker;

  const wrapsInside =
    sel.length >= 2 * m &&
    sel.startsWith(marker) &&
    sel.endsWith(marker) &&
    (!single || (!sel.startsWith(doubled) && !sel.endsWith(doubled)));
  if (wrapsInside) {
    const inner = sel.slice(m, sel.length - m);
    return { text: text.slice(0, start) + inner + text.slice(end), selectionStart: start, selectionEnd: start + inner.length };
  }

  const wrapsOutside =
    start >= m &&
    text.slice(start - m, start) === marker &&
    text.slice(end, end + m) === marker &&
    (!single || (text[start - m - 1] !== marker && text[end + m] !== marker));
  if (wrapsOutside) {
    return {
      text: text.slice(0, start - m) + sel + text.slice(end + m),
      selectionStart: start - m,
      selectionEnd: end - m,
    };
  }

  return {
    text: text.slice(0, start) + marker + sel + marker + text.slice(end),
    selectionStart: start + m,
    selectionEnd: end + m,
  };
}

/** "Wraps at the ends": the next highlight for Arrow Down (+1) or Arrow Up (-1). */
export function moveHighlight(index: number, step: 1 | -1, count: number): number {
  if (count === 0) return 0;
  return (((index + step) % count) + count) % count;
}
