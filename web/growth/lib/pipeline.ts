/** The pipeline board's rules: what a dragged card carries, and when a follow-up is overdue. */

/** The drag data type under which a card carries its company's id. */
export const COMPANY_DRAG_TYPE = 'text/company-id';

/** The company id a drop carries, or null when the dragged thing is not a card. */
export function droppedCompanyId(data: Pick<DataTransfer, 'getData'> | null | undefined): string | null {
  const id = data?.getData(COMPANY_DRAG_TYPE).trim() ?? '';
  return id || null;
}

/** A follow-up is overdue once its moment has passed; one later today is not. */
export function followUpOverdue(at: string | null | undefined, now: number = Date.now()): boolean {
  if (!at) return false;
  const when = Date.parse(at);
  return Number.isFinite(when) && when < now;
}
