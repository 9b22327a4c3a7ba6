import type { ComponentType } from 'react';
import { HrmsTabPage } from './tab_pages';
import { HrmsWorkspace, TitledPage } from './hrms_workspace';
import { PEOPLE_VIEW_PAGES } from './people/pages';

/** A view that shows a tab's page under its own title (null: padded, without a title). */
const tabView = (tab: string, title: string | null, tourId?: string): ComponentType =>
  function TabView() {
    return (
      <TitledPage title={title} tourId={tourId}>
        <HrmsTabPage id={tab} />
      </TitledPage>
    );
  };

/** A view whose page is its own; for now its title row. */
const ownPage = (title: string | null): ComponentType =>
  function OwnPage() {
    return <TitledPage title={title} />;
  };

/** The page of every HR view. */
export const VIEW_PAGES: Record<string, ComponentType> = {
  hrms: HrmsWorkspace,
  structure: tabView('structure', 'Structure'),
  'org-chart': tabView('org-chart', 'Org Chart'),
  shifts: tabView('shifts', null),
  calendar: tabView('calendar', 'Calendar'),
  analytics: tabView('analytics', 'Analytics'),
  'my-attendance': tabView('attendance', null, 'screen-my-attendance'),
  'my-leaves': tabView('leave', null, 'screen-my-leaves'),
  compensation: tabView('compensation', 'Compensation'),
  benefits: tabView('benefits', 'Benefits'),
  probation: tabView('probation', 'Probation'),
  travel: tabView('travel', 'Travel'),
  relations: tabView('relations', 'Relations'),
  approvals: tabView('approvals', 'Approvals'),
  automation: tabView('automation', 'Automation'),
  integrations: tabView('integrations', 'Integrations'),
  'hr-copilot': tabView('ai', 'HR Copilot'),
  workforce: tabView('workforce', 'Workforce'),
  expenses: tabView('expenses', null),
  loans: tabView('loans', null),
  preboarding: tabView('preboarding', null),
  development: tabView('development', null),
  career: tabView('career', null),
  documents: tabView('documents', null),
  policies: tabView('policies', null),
  requisitions: tabView('requisitions', null),
  employees: ownPage('Employees'),
  'employee-detail': ownPage(null),
  departments: ownPage('Departments'),
  designations: ownPage('Designations'),
  leaves: ownPage('Leaves'),
  attendance: ownPage('Overall Attendance'),
  timesheets: ownPage('All Timesheets'),
  payroll: ownPage('Payroll'),
  'performance-reviews': ownPage('Performance Review'),
  onboarding: ownPage('Onboarding'),
  offboarding: ownPage('Offboarding'),
  alumni: ownPage('Alumni'),
  learning: ownPage('Learning'),
  engagement: ownPage('Engagement'),
  'company-policy': ownPage('Company Policy'),
  'my-timesheet': ownPage('My Timesheet'),
  'my-payroll': ownPage('My Payroll'),
  'my-performance': ownPage('My Performance'),
  'my-benefits': ownPage('My Benefits'),
  'my-expenses': ownPage('My Expenses'),
  'my-learning': ownPage('My Learning'),
  'my-career': ownPage('My Career'),
  'my-engagement': ownPage('My Engagement'),
  ...PEOPLE_VIEW_PAGES,
};
