// Recruitment and the AI interviewer (pages to come).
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

export const recruitmentFeature = defineFeature({
  id: 'recruitment',
  views: [
    { id: 'interview', phoneTitle: 'Interview', icon: UserCheck, access: ['interview.access'], accessPrefix: 'interview.', helpModule: 'interview', linkable: true },
    { id: 'ai-interview', phoneTitle: 'AI Interview', access: ['interview.interview.conduct'], helpModule: 'interview' },
    { id: 'jobs', phoneTitle: 'Jobs', icon: Briefcase, access: ['interview.job.view'], helpModule: 'interview' },
    { id: 'talent-pool', phoneTitle: 'Talent Pool', icon: Users, access: ['interview.candidate.view'], helpModule: 'interview' },
    { id: 'interviews', phoneTitle: 'Interviews', icon: CalendarCheck, access: ['interview.interview.view'], helpModule: 'interview' },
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
