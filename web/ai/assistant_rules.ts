import { readStoredValue, writeStoredValue } from '../app/platform';

export const TYPEWRITER_TICK_MS = 24;

/** Characters the typewriter adds per tick: max(2, ceil(length ÷ 80)). */
export function typewriterStep(length: number): number {
  return Math.max(2, Math.ceil(length / 80));
}

export const TASK_TITLE_MAX = 300;
export const TASK_TITLE_FALLBACK = 'AI-generated task';

/** A task title from an answer: its first non-empty line without leading "-", "*", "#" and blanks, cut to 300. */
export function taskTitleFrom(answer: string): string {
  for (const line of answer.split('\n')) {
    const text = line.replace(/^[-*#\s]+/, '').trim();
    if (text) return text.slice(0, TASK_TITLE_MAX);
  }
  return TASK_TITLE_FALLBACK;
}

export interface ChatMessage {
  id: string;
  role: 'user' | 'assistant';
  content: string;
  sources?: Array<{ resourceType: string; resourceId: string; title: string }>;
}

/** The member's question closest before the message at `index` (what "Regenerate" sends again). */
export function questionBefore(messages: readonly ChatMessage[], index: number): string | null {
  for (let i = Math.min(index, messages.length) - 1; i >= 0; i--) if (messages[i]!.role === 'user') return messages[i]!.content;
  return null;
}

const SAVED_KEY = 'zentrova-one:savedAiResponses';

export function readSavedResponses(): string[] {
  try {
    const parsed: unknown = JSON.parse(readStoredValue(SAVED_KEY) ?? '[]');
    return Array.isArray(parsed) ? parsed.filter((v): v is string => typeof v === 'string') : [];
  } catch {
    return [];
  }
}

/** Saves the text, or forgets it when saved already; answers the new list. */
export function toggleSavedResponse(text: string): string[] {
  const saved = readSavedResponses();
  const next = saved.includes(text) ? saved.filter((s) => s !== text) : [...saved, text];
  writeStoredValue(SAVED_KEY, JSON.stringify(next));
  return next;
}

/** "create_task" → "create task". */
export const actionTypeWords = (type: string) => type.replace(/_/g, ' ');

export function defaultSubject(payload: { subject?: string; title?: string }): string {
  return payload.subject || `Minutes of Meeting (MOM) - ${payload.title || 'Meeting'}`;
}

/** The edits sent when confirming a meeting summary e-mail: the subject only when changed. */
export function emailEdits(input: { body: string; subject: string; originalSubject: string; to: string | null; participantIds: readonly string[] }) {
  const edits: Record<string, unknown> = {
    summary: input.body,
    to: input.to ? [input.to] : [],
    cc: input.participantIds.filter((id) => id !== input.to),
  };
  if (input.subject !== input.originalSubject) edits.subject = input.subject;
  return edits;
}

/** The first pending action of the filter's type (any without a filter). */
export function actionShown<A extends { actionType: string }>(actions: readonly A[], filter: string | null): A | undefined {
  return actions.find((a) => !filter || a.actionType === filter);
}
