/**
 * A status-actions table: per action, the statuses it may start from, the status it leads to, the
 * right it needs, and how it asks first (a question, or an optional note). A page declares its table
 * once; the buttons, the row menu and the detail panel all read the actions from it.
 */

export interface StatusAction<Action extends string = string, Status extends string = string> {
  action: Action;
  label: string;
  from: readonly Status[];
  to?: Status;
  /** The right the member needs; absent: everybody who sees the record. */
  right?: string;
  /** Asked first; the action runs only on OK. */
  confirm?: string;
  /** Asks for an optional note first ("Rejection note"); Cancel runs nothing, an empty note sends none. */
  note?: { label: string; title?: string; placeholder?: string };
  tone?: 'default' | 'destructive';
}

/** The actions open from a status for a member (a `can` that answers whether a right is held). */
export function actionsFor<A extends string, S extends string>(
  table: readonly StatusAction<A, S>[],
  status: S | string | null | undefined,
  can: (right: string) => boolean = () => true,
): StatusAction<A, S>[] {
  const s = String(status ?? '').toLowerCase();
  return table.filter((a) => a.from.some((f) => f.toLowerCase() === s) && (!a.right || can(a.right)));
}

/**
 * The body of a decision with an optional note: {reviewNote} only when a note was typed, an empty
 * object otherwise.
 */
export function decisionBody(note: string | null | undefined, key = 'reviewNote'): Record<string, string> {
  const text = (note ?? '').trim();
  return text ? { [key]: text } : {};
}
