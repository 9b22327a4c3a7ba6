import type { ComponentType } from 'react';
import { cn } from '@zentrova-one/ui';
import { useMe } from '../../app/query';
import { usePermissionContext } from '../../app/permissions';
import { displayNameOf, greetingFor } from '../lib/greeting';
import { selectWidgets, type WidgetId } from '../lib/widget_catalogue';
import { QuickCheckIn } from './quick_check_in';
import { BriefWidget } from './widgets/brief_widget';
import { ConversationsWidget, MeetingsWidget, MyTasksWidget, PeopleWidget, ProjectsWidget } from './widgets/collaboration_widgets';
import { HrmsOverviewWidget, MyLeaveWidget, PendingApprovalsWidget } from './widgets/hr_widgets';
import { EvaluationsWidget, InterviewsWidget, OpenPositionsWidget, PipelineWidget } from './widgets/recruitment_widgets';

export const WIDGET_GRID_TEXT = {
  subtitle: 'Here is what needs your attention today.',
  emptyTitle: 'Nothing here yet',
  emptyText: 'No dashboard widgets are available for your role.',
} as const;

const WIDGETS: Record<WidgetId, ComponentType> = {
  'daily-brief': BriefWidget,
  'my-attendance': QuickCheckIn,
  'my-tasks': MyTasksWidget,
  'my-leave': MyLeaveWidget,
  'upcoming-meetings': MeetingsWidget,
  'recent-conversations': ConversationsWidget,
  'recent-projects': ProjectsWidget,
  'hrms-overview': HrmsOverviewWidget,
  'pending-hr-approvals': PendingApprovalsWidget,
  'open-positions': OpenPositionsWidget,
  'candidate-pipeline': PipelineWidget,
  'interviews-today': InterviewsWidget,
  'pending-evaluations': EvaluationsWidget,
  people: PeopleWidget,
};

/** The start page of guests, external members and candidates: the widgets their permissions allow. */
export function WidgetGrid() {
  const { user } = usePermissionContext();
  const me = useMe();
  const widgets = selectWidgets(user);
  return (
    <div className="flex flex-col gap-5 p-6" data-testid="widget-grid" data-tour-id="screen-home">
      <header>
        <h1 className="text-2xl font-semibold text-text">{`${greetingFor(new Date())}, ${displayNameOf(me.data)}`}</h1>
        <p className="text-sm text-text-secondary">{WIDGET_GRID_TEXT.subtitle}</p>
      </header>
      {widgets.length === 0 ? (
        <div className="flex flex-col items-center gap-1 rounded-lg border border-dashed border-border p-10 text-center">
          <p className="font-medium text-text">{WIDGET_GRID_TEXT.emptyTitle}</p>
          <p className="text-sm text-text-secondary">{WIDGET_GRID_TEXT.emptyText}</p>
        </div>
      ) : (
        <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 xl:grid-cols-3">
          {widgets.map((w) => {
            const Widget = WIDGETS[w.id];
            return (
              <div key={w.id} className={cn('min-w-0 [&>*]:h-full', w.gridClass)} data-widget={w.id}>
                <Widget />
              </div>
            );
          })}
        </div>
      )}
    </div>
  );
}
