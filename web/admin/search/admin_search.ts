import { useMemo } from 'react';
import type { PaletteEntry, SearchFindings, SearchSource, ServerResultKinds } from '../../app/manifest';
import { canAccessView } from '../../app/navigation';
import { visibleAdminSections } from '../lib/section_catalogue';
import { useWorkspaces } from '../../app/members';

/** Admin entries: the sections the member may see, opening the admin view on that section. */
export function adminSectionEntries(sections: readonly { id: string; label: string; description: string }[]): PaletteEntry[] {
  return sections.map((s) => ({
    id: s.id, type: 'Admin', title: `Admin: ${s.label}`, subtitle: s.description, view: 'admin', params: { adminSection: s.id }, sourceKey: `admin-section:${s.id}`,
  }));
}

const NO_WORKSPACES: readonly { id: string; name: string }[] = [];

/** The server's workspaces open the home of that workspace, its organisation the home. */
export const ORGANISATION_RESULT_KINDS: ServerResultKinds = {
  workspace: { label: 'Workspace', entry: (r) => ({ view: 'home', params: { workspaceId: r.resourceId } }) },
  organisation: { label: 'Organisation', entry: () => ({ view: 'home' }) },
};

/** The administration sections the member may see (after the server's answers), and the workspaces to filter by. */
export const adminSearch: SearchSource = {
  id: 'admin',
  order: 70,
  serverKinds: ORGANISATION_RESULT_KINDS,
  useFindings({ user }) {
    const workspaces = useWorkspaces();
    const trailing = useMemo(() => (canAccessView(user, 'admin') ? adminSectionEntries(visibleAdminSections(user)) : []), [user]);
    return useMemo<SearchFindings>(() => ({ trailing, workspaces: workspaces.data ?? NO_WORKSPACES }), [trailing, workspaces.data]);
  },
};
