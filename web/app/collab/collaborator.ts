// The colour and name that mark a collaborator in every shared editor (documents, sheets, slides, code).

const PALETTE = ['#f2555a', '#e57c00', '#d69e2e', '#38a169', '#319795', '#3182ce', '#5a67d8', '#b83280', '#dd6b20', '#805ad5'] as const;

/** The colour of a collaborator, the same on every client: a 31-based hash of the id's code points into the palette. */
export function pickCollaboratorColor(userId: string): string {
  let h = 0;
  for (const ch of userId) h = (Math.imul(h, 31) + ch.charCodeAt(0)) | 0;
  return PALETTE[Math.abs(h) % PALETTE.length]!;
}

/** The presence record a client publishes in the awareness field `user`. */
export interface CollabUser {
  id: string;
  name: string;
  color: string;
}

/** The signed-in member as others see them: first and last name, else the e-mail, else "You"; id "anon" when nobody is signed in. */
export function collabUser(me: { id?: string; firstName?: string | null; lastName?: string | null; email?: string | null } | null | undefined): CollabUser {
  const id = me?.id || 'anon';
  const name = [me?.firstName, me?.lastName].filter(Boolean).join(' ') || me?.email || 'You';
  return { id, name, color: pickCollaboratorColor(id) };
}
