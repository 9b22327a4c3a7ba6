import { readInstant } from './dates';

/** One line of a record's activity: what happened, when, and an optional detail. */
export interface ActivityEntry {
  title: string;
  at: string | null | undefined;
  detail?: string;
  tone?: 'default' | 'success' | 'error';
}

/** Entries newest first; entries without a readable time are dropped. Equal times keep their order. */
export function activityTimeline(entries: readonly ActivityEntry[]): Array<ActivityEntry & { at: string }> {
  return entries
    .map((e, index) => ({ e, index, ms: readInstant(e.at)?.getTime() ?? NaN }))
    .filter((x) => !Number.isNaN(x.ms))
    .sort((a, b) => b.ms - a.ms || a.index - b.index)
    .map((x) => x.e as ActivityEntry & { at: string });
}
