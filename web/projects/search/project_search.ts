import { useMemo } from 'react';
import type { PaletteEntry, SearchFindings, SearchSource } from '../../app/manifest';
import { listedProjects } from '../lib/project_rules';
import { useProjects } from '../queries';

/** Palette entries of projects: "Status: …" with underscores as blanks. */
export function projectEntries(projects: readonly { id: string; name: string; status: string }[]): PaletteEntry[] {
  return projects.map((p) => ({
    id: p.id, type: 'Project', title: p.name, subtitle: `Status: ${p.status.replace(/_/g, ' ')}`, view: 'project', params: { projectId: p.id },
  }));
}

/** The projects of the active workspace (and those of none), templates left out. */
export const projectSearch: SearchSource = {
  id: 'projects',
  order: 20,
  useFindings({ activeWorkspaceId }) {
    const projects = useProjects();
    return useMemo<SearchFindings>(() => {
      const shown = listedProjects(projects.data).filter((p) => !activeWorkspaceId || !p.workspaceId || p.workspaceId === activeWorkspaceId);
      return { entries: projectEntries(shown) };
    }, [projects.data, activeWorkspaceId]);
  },
};
