import type { QueryClient, QueryKey } from '@tanstack/react-query';
import { adminKeys } from './keys';

/**
 * What a `sync` {tag} from the server refreshes of administration data, by the
 * tag's first dot-separated segment; other segments are not administration's.
 */
export function adminSyncKeys(tag: string, org: string): QueryKey[] {
  switch (tag.split('.')[0]) {
    case 'organisation':
      return [
        adminKeys.organisations(),
        adminKeys.members(org),
        adminKeys.invitations(org),
        adminKeys.roles(org),
        adminKeys.workspaces(org),
        adminKeys.permissions(org),
        ['me-context'],
      ];
    case 'workspace':
      return [adminKeys.workspaces(org)];
    case 'client':
    case 'guest':
      return [adminKeys.clients(org)];
    default:
      return [];
  }
}

export function onAdminSync(client: QueryClient, tag: string, org: string): void {
  for (const queryKey of adminSyncKeys(tag, org)) void client.invalidateQueries({ queryKey });
}
