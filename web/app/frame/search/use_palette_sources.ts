import { useCallback, useMemo, useState } from 'react';
import type { PaletteEntry, SearchFindings, SearchSource } from '../../manifest';
import { canAccessView, setActiveViewByName, useAppStore } from '../../navigation';
import { usePermissionContext } from '../../permissions';
import { serverKindsOf } from './search_entries';
import { searchSources } from './search_sources';

type FindingSource = SearchSource & Required<Pick<SearchSource, 'useFindings'>>;
const findsEntries = (source: SearchSource): source is FindingSource => Boolean(source.useFindings);

/** The sources' findings together, in the sources' order. */
export function combineFindings(findings: readonly SearchFindings[]) {
  return {
    localEntries: findings.flatMap((f) => f.entries ?? []),
    adminEntries: findings.flatMap((f) => f.trailing ?? []),
    workspaces: findings.flatMap((f) => f.workspaces ?? []),
    authors: findings.flatMap((f) => f.authors ?? []),
    openMember: findings.find((f) => f.openMember)?.openMember,
  };
}

/**
 * What the palette offers besides the server: whatever the search sources find
 * (the frame's views and files, the features' channels, projects, meetings,
 * members, admin sections), the filters' choices, the server result kinds they
 * declare, and how a chosen entry opens.
 */
export function usePaletteSources() {
  const { user } = usePermissionContext();
  const open = useAppStore((s) => s.searchOpen);
  const activeWorkspaceId = useAppStore((s) => s.activeWorkspaceId);
  // Fixed for the life of the palette: the hooks below are called in the same order on every render.
  const [sources] = useState(searchSources);
  const [finders] = useState(() => sources.filter(findsEntries));
  const [serverKinds] = useState(() => serverKindsOf(sources));
  const context = useMemo(() => ({ user: user ?? null, open, activeWorkspaceId }), [user, open, activeWorkspaceId]);
  const findings: SearchFindings[] = finders.map((source) => source.useFindings(context));

  // Each source keeps its findings while nothing changed, so they are the dependencies themselves.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- a list of fixed length, see above
  const { localEntries, adminEntries, workspaces, authors, openMember } = useMemo(() => combineFindings(findings), findings);

  const canOpen = useCallback((view: string) => canAccessView(user, view), [user]);

  const openEntry = useCallback(
    async (entry: PaletteEntry) => {
      if (entry.userId && openMember) {
        await openMember(entry.userId);
        return;
      }
      const { workspaceId, ...params } = entry.params ?? {};
      if (workspaceId) useAppStore.getState().setActiveWorkspace(workspaceId);
      setActiveViewByName(entry.view, params);
    },
    [openMember],
  );

  return { localEntries, adminEntries, canOpen, openEntry, workspaces, authors, serverKinds };
}
