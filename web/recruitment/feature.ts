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
    { id: 'interview', label: 'Interview', phoneTitle: 'Interview', icon: UserCheck, access: ['interview.access'], accessPrefix: 'interview.', helpModule: 'interview', linkable: true, placeholder: true },
    { id: 'ai-interview', label: 'AI Interview', phoneTitle: 'AI Interview', access: ['interview.interview.conduct'], helpModule: 'interview', placeholder: true },
    { id: 'jobs', label: 'Jobs', phoneTitle: 'Jobs', icon: Briefcase, access: ['interview.job.view'], helpModule: 'interview', placeholder: true },
    { id: 'talent-pool', label: 'Talent Pool', phoneTitle: 'Talent Pool', icon: Users, access: ['interview.candidate.view'], helpModule: 'interview', placeholder: true },
    { id: 'interviews', label: 'Interviews', phoneTitle: 'Interviews', icon: CalendarCheck, access: ['interview.interview.view'], helpModule: 'interview', placeholder: true },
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
});
