import { useMemo } from 'react';
import type { PaletteEntry, SearchFindings, SearchSource, ServerResultKinds } from '../../app/manifest';
import { listedProjects } from '../lib/project_rules';
import { useProjects } from '../queries';

/** Palette entries of projects: "Status: …" with underscores as blanks. */
export function projectEntries(projects: readonly { id: string; name: string; status: string }[]): PaletteEntry[] {
  return projects.map((p) => ({
    id: p.id, type: 'Project', title: p.name, subtitle: `Status: ${p.status.replace(/_/g, ' ')}`, view: 'project', params: { projectId: p.id },
  }));
}

/** The server's projects and what sits in one (tasks, comments, approvals) open the project. */
export const PROJECT_RESULT_KINDS: ServerResultKinds = {
  task: { label: 'Task', entry: (r) => ({ view: 'project', params: { projectId: r.metadata?.projectId } }) },
  project: { label: 'Project', entry: (r) => ({ view: 'project', params: { projectId: r.resourceId } }) },
  'project-comment': { label: 'Project comment', entry: (r) => ({ view: 'project', params: { projectId: r.metadata?.projectId } }) },
  approval: { label: 'Approval', entry: (r) => ({ view: 'project', params: { projectId: r.metadata?.projectId } }) },
};

/** The projects of the active workspace (and those of none), templates left out. */
export const projectSearch: SearchSource = {
  id: 'projects',
  order: 20,
  serverKinds: PROJECT_RESULT_KINDS,
  useFindings({ activeWorkspaceId }) {
    const projects = useProjects();
    return useMemo<SearchFindings>(() => {
      const shown = listedProjects(projects.data).filter((p) => !activeWorkspaceId || !p.workspaceId || p.workspaceId === activeWorkspaceId);
      return { entries: projectEntries(shown) };
    }, [projects.data, activeWorkspaceId]);
  },
};
