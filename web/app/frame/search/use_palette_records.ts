import { useMeetings, type Meeting } from '../../../calls';
import type { FileRecord } from '../../api/records';
import { canAccessView, useAppStore } from '../../navigation';
import { useActiveOrganisation, useFiles } from '../../query';

type User = Parameters<typeof canAccessView>[0];

const NO_MEETINGS: Meeting[] = [];
const NO_FILES: FileRecord[] = [];

/**
 * The organisation's meetings and files the palette lists. They are read (and the meetings kept
 * fresh) only while the palette is open and only for a member who may open their views; what is
 * cached already shows at once.
 */
export function usePaletteRecords(user: User) {
  const open = useAppStore((s) => s.searchOpen);
  const { id: org } = useActiveOrganisation();
  const meetings = useMeetings(open && (canAccessView(user, 'meeting') || canAccessView(user, 'voice')));
  const files = useFiles(open && org !== null && canAccessView(user, 'files'));
  return { meetings: meetings.data ?? NO_MEETINGS, files: files.data ?? NO_FILES };
}
