import type { QueryKey } from '@tanstack/react-query';

/**
 * The cached data a `sync` {tag, resourceId} makes stale, chosen by the
 * tag's first dot-separated segment. `org` is the active organisation key
 * ("none" without one). Every key is invalidated by prefix.
 */
export function syncKeys(tag: string, resourceId: string | null | undefined, org: string): QueryKey[] {
  const segment = tag.split('.')[0] ?? '';
  switch (segment) {
    case 'hrms':
      return [['hrms'], ['hrms-integrations']];
    case 'interview':
      return [['interview']];
    case 'file':
      return resourceId ? [['files', org], ['file', resourceId]] : [['files', org]];
    case 'user':
      return [['me'], ['users']];
    case 'organisation':
      return [
        ['organisations'],
        ['members', org],
        ['invitations', org],
        ['roles', org],
        ['workspaces', org],
        ['permissions', org],
        ['me-context'],
      ];
    case 'workspace':
      return [['workspaces', org]];
    case 'client':
    case 'guest':
      return [['clients', org]];
    case 'ai':
      return [['ai-pending-actions']];
    default:
      return segment ? [[segment]] : [];
  }
}
