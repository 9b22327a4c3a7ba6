// Projects and QA: the project page, the projects workspace (projects, tasks, timeline, sprints) and the bug tracker.
import { Briefcase, Calendar, FolderPlus, Shield, SquareCheckBig, TrendingUp } from 'lucide-react';
import { defineFeature, LINK_ID, linkPath, linkSegment } from '../app/manifest';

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
  interface CreateKinds {
    'project': true;
  }
}

const TASK = linkPath(`/projects/${LINK_ID}/tasks/${LINK_ID}`);
const QA_BUG = linkPath(`/projects/${LINK_ID}/qa/${LINK_ID}`);
const PROJECT = linkSegment('projects');

export const projectsFeature = defineFeature({
  id: 'projects',
  views: [
    { id: 'project', phoneTitle: 'Project', icon: Briefcase, access: ['collaboration.project.view'], page: () => import('./components/project_page').then((m) => ({ default: m.ProjectPage })) },
    { id: 'my-projects', icon: Briefcase, access: ['collaboration.project.view'], page: workspacePage },
    { id: 'my-tasks', icon: SquareCheckBig, access: ['collaboration.project.view'], page: workspacePage },
    { id: 'project-timeline', icon: Calendar, access: ['collaboration.project.view'], page: workspacePage },
    { id: 'project-sprints', icon: TrendingUp, access: ['collaboration.project.view'], page: workspacePage },
    { id: 'qa', icon: Shield, access: ['collaboration.access'], page: () => import('./qa/components/bug_tracker_page').then((m) => ({ default: m.BugTracker })) },
  ],
  navigation: [
    { group: 'projects', order: 10, view: 'my-projects', label: 'My Projects', internalOnly: true },
    { group: 'projects', order: 20, view: 'my-tasks', label: 'My Tasks', internalOnly: true },
    { group: 'projects', order: 30, view: 'project-timeline', label: 'Timeline', internalOnly: true },
    { group: 'projects', order: 40, view: 'project-sprints', label: 'Sprints', internalOnly: true },
    { group: 'projects', order: 50, view: 'qa', label: 'QA', internalOnly: true },
  ],
  detailsSections: [
    { views: ['project'], section: () => import('./components/project_details').then((m) => ({ default: m.ProjectDetails })) },
  ],
  createActions: [
    { kind: 'project', label: 'Create project', icon: FolderPlus, permission: 'collaboration.project.create', order: 30, dialog: () => import('./components/create_project_dialog').then((m) => ({ default: m.CreateProjectDialog })) },
  ],
  runtime: () => import('./runtime').then((m) => m.projectsRuntime),
  notificationRules: [
    {
      order: 60,
      route: (p, type) => {
        const m = TASK.exec(p);
        if (!m && type !== 'task') return null;
        return { view: 'my-tasks', params: m ? { projectId: m[1]!, taskId: m[2]! } : {} };
      },
    },
    {
      order: 70,
      route: (p, type) => {
        const m = QA_BUG.exec(p);
        if (!m && type !== 'qa-bug') return null;
        return { view: 'qa', params: m ? { projectId: m[1]!, qaBugId: m[2]! } : {} };
      },
    },
    {
      order: 80,
      route: (p, type) => {
        const id = PROJECT.exec(p)?.[1];
        if (!id && type !== 'project' && type !== 'approval') return null;
        return { view: 'project', params: id ? { projectId: id } : {} };
      },
    },
  ],
});
