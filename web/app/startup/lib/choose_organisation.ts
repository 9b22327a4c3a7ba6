/** Which organisation is active once the member's list is known. Pure logic. */

/**
 * The stored organisation while it is still in the list, else the first of
 * the list; null for an empty list.
 */
export function chooseActiveOrganisation(list: ReadonlyArray<{ id: string }>, stored: string | null): string | null {
  if (list.length === 0) return null;
  if (stored && list.some((o) => o.id === stored)) return stored;
  return list[0]!.id;
}

export { organisationSlug } from '../../lib';
