// Recruitment: the workspace, the job board, the talent pool, the interview sessions and the AI interview room.
import { Briefcase, CalendarCheck, UserCheck, Users } from 'lucide-react';
import { defineFeature, type NoParams } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'interview': { interviewTab?: string; interviewSessionId?: string };
    'ai-interview': { interviewSessionId?: string };
    'jobs': NoParams;
    'talent-pool': NoParams;
    'interviews': NoParams;
  }
}

/** Each view's page, loaded on first use. */
const pageOf = (view: string) => () => import('./components/view_pages').then((m) => ({ default: m.VIEW_PAGES[view]! }));

export const recruitmentFeature = defineFeature({
  id: 'recruitment',
  views: [
    { id: 'interview', phoneTitle: 'Interview', icon: UserCheck, access: ['interview.access'], accessPrefix: 'interview.', helpModule: 'interview', linkable: true, page: pageOf('interview') },
    { id: 'ai-interview', phoneTitle: 'AI Interview', access: ['interview.interview.conduct'], helpModule: 'interview', page: pageOf('ai-interview') },
    { id: 'jobs', phoneTitle: 'Jobs', icon: Briefcase, access: ['interview.job.view'], helpModule: 'interview', page: pageOf('jobs') },
    { id: 'talent-pool', phoneTitle: 'Talent Pool', icon: Users, access: ['interview.candidate.view'], helpModule: 'interview', page: pageOf('talent-pool') },
    { id: 'interviews', phoneTitle: 'Interviews', icon: CalendarCheck, access: ['interview.interview.view'], helpModule: 'interview', page: pageOf('interviews') },
  ],
  navigation: [
    { group: 'interview', order: 10, view: 'interview', label: 'Interview' },
    { group: 'recruitment', order: 40, view: 'interview', label: 'Interview Workspace' },
    { group: 'recruitment', order: 10, view: 'jobs', label: 'Jobs' },
    { group: 'recruitment', order: 20, view: 'talent-pool', label: 'Talent Pool' },
    { group: 'recruitment', order: 30, view: 'interviews', label: 'Interviews' },
  ],
  notificationRoutes: {
    'interview-session': 'interview',
    'candidate-application': 'interview',
    'interview-evaluation': 'interview',
  },
  runtime: () => import('./runtime').then((m) => m.recruitmentRuntime),
});
