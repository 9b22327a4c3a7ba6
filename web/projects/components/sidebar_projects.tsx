import { useMemo } from 'react';
import { FolderKanban } from 'lucide-react';
import { Badge } from '@zentrova-one/ui';
import type { SidebarSectionProps } from '../../app/manifest';
import { useAppStore } from '../../app/navigation';
import { hasOrganisationWideCollaboration } from '../../app/permissions';
import { Empty, Row, Section } from '../../app/sidebar';
import { listedProjects, projectStatusLabel } from '../lib/project_rules';
import { useProjects } from '../queries';

export const SIDEBAR_PROJECTS_TEXT = {
  projects: 'Projects',
  myProjects: 'My Projects',
  myTasks: 'My Tasks',
  timeline: 'Timeline',
  sprints: 'Sprints',
  qa: 'QA',
  client: 'Client',
  noProjects: 'No projects yet',
};
const T = SIDEBAR_PROJECTS_TEXT;

/** A record without a workspace, or any record while no workspace is active, belongs to the active one. */
const inWorkspace = (workspaceId: string | null | undefined, active: string | null) => !workspaceId || !active || workspaceId === active;

const PROJECT_LINKS = [
  { view: 'my-projects' as const, label: T.myProjects },
  { view: 'my-tasks' as const, label: T.myTasks },
  { view: 'project-timeline' as const, label: T.timeline },
  { view: 'project-sprints' as const, label: T.sprints },
];

/** The sidebar's Projects section: the own project links and the projects of the active workspace. */
export function SidebarProjects({ user, go, icon }: SidebarSectionProps) {
  const activeView = useAppStore((s) => s.activeView);
  const activeProjectId = useAppStore((s) => s.activeProjectId);
  const workspaceId = useAppStore((s) => s.activeWorkspaceId);
  const data = useProjects().data;
  const projects = useMemo(() => listedProjects(data).filter((p) => inWorkspace(p.workspaceId, workspaceId)), [data, workspaceId]);
  const links = hasOrganisationWideCollaboration(user) ? [] : PROJECT_LINKS;
  return (
    <Section title={T.projects}>
      {links.map((l) => (
        <Row key={l.view} label={l.label} icon={icon(l.view)} active={activeView === l.view} onClick={() => go(l.view)} />
      ))}
      <Row label={T.qa} icon={icon('qa')} active={activeView === 'qa'} onClick={() => go('qa')} />
      {projects.length === 0 && <Empty text={T.noProjects} />}
      {projects.map((p) => (
        <Row
          key={p.id}
          testId={`sidebar-project-${p.id}`}
          label={p.name}
          subtext={projectStatusLabel(p.status)}
          tag={p.clientId ? <Badge variant="secondary">{T.client}</Badge> : null}
          icon={<FolderKanban aria-hidden className="size-4 shrink-0" />}
          active={activeView === 'project' && activeProjectId === p.id}
          onClick={() => go('project', { projectId: p.id })}
        />
      ))}
    </Section>
  );
}
