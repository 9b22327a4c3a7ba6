import type { Project } from '../types';

/** A person is on a project when one of its members is them. */
export const isProjectMember = (project: Project, userId: string | null | undefined): boolean =>
  !!userId && project.members.some((member) => member.userId === userId);

/** Projects as lists show them: templates are nobody's projects. */
export const listedProjects = (projects: readonly Project[] | undefined): Project[] => (projects ?? []).filter((project) => !project.isTemplate);

/** "on_hold" reads "on hold". */
export const projectStatusLabel = (status: string): string => status.replace(/_/g, ' ');
