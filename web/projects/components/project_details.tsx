import { useMemo } from 'react';
import { usePeople } from '../../app/members';
import { EmptyDetails, Fact, PanelHeader, PersonRow, Section, detailsDate } from '../../app/details';
import { useAppStore } from '../../app/navigation';
import { listedProjects, projectStatusLabel } from '../lib/project_rules';
import { useProjects, useProjectTasks } from '../queries';

/** "${done}/${all} tasks done", counting tasks with status "done"; "No tasks" without any. */
export function projectProgress(tasks: readonly { status: string }[]): string {
  if (tasks.length === 0) return 'No tasks';
  return `${tasks.filter((t) => t.status === 'done').length}/${tasks.length} tasks done`;
}

export const PROJECT_DETAILS_TEXT = {
  title: 'Project details',
  noProject: 'No project',
  select: 'Select a project to see its details.',
  about: 'About',
  status: 'Status',
  progress: 'Progress',
  start: 'Start',
  target: 'Target',
  visibility: 'Visibility',
  sharedWithClient: 'Shared with client',
  description: 'Description',
  members: (n: number) => `Members (${n})`,
};
const T = PROJECT_DETAILS_TEXT;

/** The active project (else the first): status, progress, dates and members. */
export function ProjectDetails() {
  const activeProjectId = useAppStore((s) => s.activeProjectId);
  const projects = useProjects();
  const project = useMemo(() => {
    const list = listedProjects(projects.data);
    return list.find((p) => p.id === activeProjectId) ?? list[0];
  }, [projects.data, activeProjectId]);
  const tasks = useProjectTasks(project?.id);
  const people = usePeople(useMemo(() => project?.members.map((m) => m.userId) ?? [], [project]));

  if (!project) return (<><PanelHeader title={T.title} /><EmptyDetails title={T.noProject} text={T.select} /></>);
  return (
    <>
      <PanelHeader title={T.title} subtitle={project.name} />
      <div className="min-h-0 flex-1 overflow-y-auto">
        <Section title={T.about}>
          <Fact label={T.status}>{projectStatusLabel(project.status)}</Fact>
          <Fact label={T.progress}>{projectProgress(tasks.data ?? [])}</Fact>
          <Fact label={T.start}>{detailsDate(project.startDate)}</Fact>
          <Fact label={T.target}>{detailsDate(project.targetDate)}</Fact>
          {project.clientId && <Fact label={T.visibility}>{T.sharedWithClient}</Fact>}
        </Section>
        {project.description && <Section title={T.description}><p className="text-sm whitespace-pre-wrap text-text-secondary">{project.description}</p></Section>}
        <Section title={T.members(project.members.length)}>
          <ul>{project.members.map((m) => <PersonRow key={m.userId} name={people.name(m.userId)} detail={people.role(m.userId)} external={people.external(m.userId)} />)}</ul>
        </Section>
      </div>
    </>
  );
}
