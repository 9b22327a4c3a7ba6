// Projects and QA (pages to come).
import { Briefcase, Calendar, Shield, SquareCheckBig, TrendingUp } from 'lucide-react';
import { defineFeature } from '../app/manifest';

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
    { id: 'project', label: 'Project', phoneTitle: 'Project', icon: Briefcase, access: ['collaboration.project.view'], placeholder: true },
    { id: 'my-projects', label: 'My Projects', icon: Briefcase, access: ['collaboration.project.view'], placeholder: true },
    { id: 'my-tasks', label: 'My Tasks', icon: SquareCheckBig, access: ['collaboration.project.view'], placeholder: true },
    { id: 'project-timeline', label: 'Timeline', icon: Calendar, access: ['collaboration.project.view'], placeholder: true },
    { id: 'project-sprints', label: 'Sprints', icon: TrendingUp, access: ['collaboration.project.view'], placeholder: true },
    { id: 'qa', label: 'QA', icon: Shield, access: ['collaboration.access'], placeholder: true },
  ],
  navigation: [
    { group: 'projects', order: 10, view: 'my-projects', label: 'My Projects', internalOnly: true },
    { group: 'projects', order: 20, view: 'my-tasks', label: 'My Tasks', internalOnly: true },
    { group: 'projects', order: 30, view: 'project-timeline', label: 'Timeline', internalOnly: true },
    { group: 'projects', order: 40, view: 'project-sprints', label: 'Sprints', internalOnly: true },
    { group: 'projects', order: 50, view: 'qa', label: 'QA', internalOnly: true },
  ],
});
