/** The page of each recruitment view. */
import type { ComponentType, ReactNode } from 'react';
import { AiInterviewPage } from './ai_interview_room';
import { JobBoard } from './job_board';
import { SessionsPage } from './sessions_page';
import { TalentPool } from './talent_pool';
import { RecruitmentWorkspace } from './workspace';

const Padded = ({ children }: { children: ReactNode }) => <div className="flex h-full flex-col overflow-auto p-6">{children}</div>;
const padded = (Page: ComponentType): ComponentType =>
  function PaddedPage() {
    return <Padded><Page /></Padded>;
  };

export const VIEW_PAGES: Record<string, ComponentType> = {
  interview: padded(RecruitmentWorkspace),
  jobs: padded(JobBoard),
  'talent-pool': padded(TalentPool),
  interviews: padded(SessionsPage),
  'ai-interview': AiInterviewPage,
};
