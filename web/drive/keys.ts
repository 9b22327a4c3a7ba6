import type { NodeType } from './types';

/** Query keys of the drive, all under "drive" and the organisation, so one prefix refreshes them all. */
export const driveKeys = {
  all: () => ['drive'] as const,
  org: (org: string) => ['drive', org] as const,
  drives: (org: string) => ['drive', org, 'drives'] as const,
  listing: (org: string, section: string, folderId: string | null, driveId: string | null) => ['drive', org, 'listing', section, folderId, driveId] as const,
  search: (org: string, query: string) => ['drive', org, 'search', query] as const,
  policy: (org: string) => ['drive', org, 'policy'] as const,
  grants: (org: string, type: NodeType, id: string) => ['drive', org, 'grants', type, id] as const,
  file: (org: string, id: string) => ['drive', org, 'file', id] as const,
};
