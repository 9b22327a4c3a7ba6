// Projects and QA: the project page and the projects workspace (projects, tasks, timeline, sprints); QA pages to come.
import { Briefcase, Calendar, Shield, SquareCheckBig, TrendingUp } from 'lucide-react';
import { defineFeature } from '../app/manifest';

const workspacePage = () => import('./components/projects_workspace_page').then((m) => ({ default: m.ProjectsWorkspacePage }));

declare module '../app/manifest' {
  interface ViewParamsByView {
    'project': { projectId?: string; taskId?: string };
    'my-projects': { projectsTab?: string; projectId?: string; taskId?: string };
    'my-tasks': { projectsTab?: string; projectId?: string; taskId?: string };
    'project-timeline': { projectsTab?: string };
    'project-sprints': { projectsTab?: string };
    'qa': { projectId?: string; qaBugId?: string };
  }
}

export const projectsFeature = defineFeature({
  id: 'projects',
  views: [
    { id: 'project', phoneTitle: 'Project', icon: Briefcase, access: ['collaboration.project.view'], page: () => import('./components/project_page').then((m) => ({ default: m.ProjectPage })) },
    { id: 'my-projects', icon: Briefcase, access: ['collaboration.project.view'], page: workspacePage },
    { id: 'my-tasks', icon: SquareCheckBig, access: ['collaboration.project.view'], page: workspacePage },
    { id: 'project-timeline', icon: Calendar, access: ['collaboration.project.view'], page: workspacePage },
    { id: 'project-sprints', icon: TrendingUp, access: ['collaboration.project.view'], page: workspacePage },
    { id: 'qa', icon: Shield, access: ['collaboration.access'] },
  ],
  navigation: [
    { group: 'projects', order: 10, view: 'my-projects', label: 'My Projects', internalOnly: true },
    { group: 'projects', order: 20, view: 'my-tasks', label: 'My Tasks', internalOnly: true },
    { group: 'projects', order: 30, view: 'project-timeline', label: 'Timeline', internalOnly: true },
    { group: 'projects', order: 40, view: 'project-sprints', label: 'Sprints', internalOnly: true },
    { group: 'projects', order: 50, view: 'qa', label: 'QA', internalOnly: true },
  ],
  runtime: () => import('./runtime').then((m) => m.projectsRuntime),
});
