/**
 * The two permission tests of the social engine: the screens' buttons use the narrow one, the
 * navigation the wider one (any "x.*" entry whose prefix begins the permission).
 */
import type { PostStatus } from '../types';

/** "*", the permission itself, or "social.*". */
export function hasSocialPermission(permissions: readonly string[], permission: string): boolean {
  return permissions.includes('*') || permissions.includes(permission) || permissions.includes('social.*');
}

/** "*", the permission itself, or an entry ending ".*" whose prefix begins it ("social.post.*" grants "social.post.view"). */
export function navigationAllows(permissions: readonly string[], permission: string): boolean {
  return permissions.some((p) => p === '*' || p === permission || (p.endsWith('.*') && permission.startsWith(p.slice(0, -1))));
}

export type PostActionId = 'edit' | 'submit' | 'schedule' | 'publish' | 'cancel' | 'duplicate' | 'delete';

/** Which actions a post offers, by its status and the member's rights. */
const OFFERED: Record<PostActionId, { permission: string; when: (s: PostStatus) => boolean }> = {
  edit: { permission: 'social.post.edit', when: (s) => !['publishing', 'published', 'cancelled'].includes(s) },
  submit: { permission: 'social.post.submit', when: (s) => ['draft', 'changes_requested', 'rejected'].includes(s) },
  // An approved post is scheduled too: while approval is required, that is the only way a post gets a time.
  schedule: { permission: 'social.post.schedule', when: (s) => s === 'draft' || s === 'approved' || s === 'scheduled' },
  publish: { permission: 'social.post.publish', when: (s) => ['approved', 'scheduled', 'failed', 'partially_failed'].includes(s) },
  cancel: { permission: 'social.post.cancel', when: (s) => s === 'scheduled' || s === 'publishing' },
  duplicate: { permission: 'social.post.create', when: () => true },
  delete: { permission: 'social.post.delete', when: (s) => s !== 'publishing' },
};

export function offersAction(permissions: readonly string[], status: PostStatus, action: PostActionId): boolean {
  const rule = OFFERED[action];
  return rule.when(status) && hasSocialPermission(permissions, rule.permission);
}
