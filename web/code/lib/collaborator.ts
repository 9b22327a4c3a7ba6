import type { CodeCollaborator } from '../types';

/** The colour and name that mark a collaborator in the shared editors. */

const PALETTE = ['#f2555a', '#e57c00', '#d69e2e', '#38a169', '#319795', '#3182ce', '#5a67d8', '#b83280', '#dd6b20', '#805ad5'] as const;

export function pickCollaboratorColor(userId: string): string {
  let h = 0;
  for (const ch of userId) h = (Math.imul(h, 31) + ch.charCodeAt(0)) | 0;
  return PALETTE[Math.abs(h) % PALETTE.length]!;
}

export function localCollaborator(user: { id?: string; firstName?: string | null; lastName?: string | null; email?: string | null } | null | undefined): CodeCollaborator {
  const id = user?.id || 'anon';
  const name = [user?.firstName, user?.lastName].filter(Boolean).join(' ') || user?.email || 'You';
  return { id, name, color: pickCollaboratorColor(id) };
}
