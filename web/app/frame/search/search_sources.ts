import { useMemo } from 'react';
import { homeRoleClass } from '@zentrova-one/authorization';
import type { FileRecord } from '../../api';
import type { PaletteEntry, SearchContext, SearchFindings, SearchSource } from '../../manifest';
import { canAccessView, type ViewId } from '../../navigation';
import { useActiveOrganisation, useFiles } from '../../query';
import { navigationFor } from '../lib/nav_groups';
import { viewLabel } from '../lib/view_labels';
import { fileEntries } from './search_entries';
import { registeredSearchSources } from '../runtime_registry';

export { registerSearchSources } from '../runtime_registry';

/** Views every member may reach that the navigation column does not list. */
const PALETTE_EXTRA_VIEWS: readonly ViewId[] = ['ai', 'help', 'inbox', 'settings', 'hrms'];

const NO_FILES: FileRecord[] = [];

/**
 * The organisation's files the palette lists: read only while the palette is open and only for a
 * member who may open the files view; what is cached already shows at once.
 */
export function usePaletteFiles({ user, open }: Pick<SearchContext, 'user' | 'open'>): FileRecord[] {
  const { id: org } = useActiveOrganisation();
  const files = useFiles(open && org !== null && canAccessView(user, 'files'));
  return files.data ?? NO_FILES;
}

/** The shared files of the organisation. */
const fileSearch: SearchSource = {
  id: 'files',
  order: 40,
  useFindings(context) {
    const files = usePaletteFiles(context);
    return useMemo<SearchFindings>(() => ({ entries: fileEntries(files) }), [files]);
  },
};

/** The views the member may open: the navigation column's, then the few it does not list. */
const viewSearch: SearchSource = {
  id: 'views',
  order: 60,
  useFindings({ user }) {
    return useMemo<SearchFindings>(() => {
      const column = navigationFor({ user, roleClass: homeRoleClass(user) });
      const items = [...column.top, ...column.bottom].flatMap((g) => g.items).map((i) => ({ view: i.view, label: i.label }));
      const listed = new Set(items.map((i) => i.view));
      const extra = PALETTE_EXTRA_VIEWS.filter((view) => !listed.has(view)).map((view) => ({ view, label: '' }));
      const entries = [...items, ...extra]
        .filter((i) => canAccessView(user, i.view))
        .map<PaletteEntry>((i) => ({ id: i.view, type: 'View', title: i.label || viewLabel(i.view), subtitle: 'Open view', view: i.view }));
      return { entries };
    }, [user]);
  },
};

/** The frame's own sources and the features', in their order. */
export function searchSources(): readonly SearchSource[] {
  return [fileSearch, viewSearch, ...registeredSearchSources()].sort((a, b) => a.order - b.order);
}
