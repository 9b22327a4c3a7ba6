export interface PendingAttachment {
  name: string;
  size: number;
}

/** Adds files to the list, ignoring any with the same name and size as one already there. */
export function addAttachments<F extends PendingAttachment>(current: readonly F[], added: readonly F[]): F[] {
  const next = [...current];
  for (const file of added) if (!next.some((f) => f.name === file.name && f.size === file.size)) next.push(file);
  return next;
}

/** "Submit ticket" needs a subject, a role and a description. */
export const ticketReady = (t: { subject: string; assigneeRoleId: string; description: string }) =>
  Boolean(t.subject.trim() && t.assigneeRoleId && t.description.trim());

export const ASSIGNABLE_ROLE_NAMES = ['owner', 'org_admin', 'hr_admin', 'hr_manager'];
