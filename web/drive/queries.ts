import { useQuery } from '@tanstack/react-query';
import { useActiveOrganisationKey, useFileUsage } from '../app/query';
import * as api from './api';
import { driveKeys } from './keys';
import type { DriveFile, DriveListing } from './types';

export type DriveSectionKind = 'personal' | 'drive' | 'sharedWithMe' | 'recent' | 'starred' | 'trash';

/** The listing call of a section and its open folder. */
export function sectionListing(kind: DriveSectionKind, folderId: string | null, driveId: string | null): Promise<DriveListing> {
  switch (kind) {
    case 'personal':
      return api.listDriveNodes({ folderId, driveId: null, scope: 'personal' });
    case 'drive':
      return api.listDriveNodes({ folderId, driveId });
    case 'sharedWithMe':
      // Inside a folder reached here, its contents; at the top, what was shared.
      return folderId ? api.listDriveNodes({ folderId }) : api.listDriveNodes({ sharedWithMe: true });
    case 'recent':
      return api.getRecent(100).then((files: DriveFile[]) => ({ folders: [], files }));
    case 'starred':
      return folderId ? api.listDriveNodes({ folderId }) : api.getStarred();
    case 'trash':
      return api.getTrash();
  }
}

export function useDrives() {
  const org = useActiveOrganisationKey();
  return useQuery({ queryKey: driveKeys.drives(org), queryFn: api.getDrives });
}

export function useDriveListing(kind: DriveSectionKind, folderId: string | null, driveId: string | null) {
  const org = useActiveOrganisationKey();
  return useQuery({ queryKey: driveKeys.listing(org, kind, folderId, driveId), queryFn: () => sectionListing(kind, folderId, driveId), retry: false });
}

/** The storage use, read once for the whole app under the foundation's key. */
export const useStorageUsage = useFileUsage;

export function useStoragePolicy() {
  const org = useActiveOrganisationKey();
  return useQuery({ queryKey: driveKeys.policy(org), queryFn: api.getStoragePolicy, retry: false, staleTime: 300_000 });
}
