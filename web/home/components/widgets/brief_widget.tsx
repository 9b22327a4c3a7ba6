import { Button } from '@zentrova-one/ui';
import { useAppStore } from '../../../app/navigation';
import { useUnreadCount } from '../../../app/query';
import { hasBriefContent } from '../../lib/daily_brief';
import { countOf } from '../../lib/greeting';
import { useDailyBrief, usePendingAiActions } from '../../queries';
import { LinkButton, useOfferedLink } from '../home_links';
import { WidgetCard } from './widget_card';

export const BRIEF_WIDGET_TEXT = {
  title: 'AI daily brief',
  generating: 'Generating daily brief...',
  askFollowUp: 'Ask follow-up',
  refresh: 'Refresh brief',
  refreshing: 'Refreshing…',
  confirmMom: 'Confirm MOM',
  confirmTasks: 'Confirm tasks',
  caughtUp: "No new notifications. You're all caught up.",
} as const;

const withCount = (label: string, n: number) => (n > 1 ? `${label} (${n})` : label);

export function BriefWidget(props: { className?: string }) {
  const brief = useDailyBrief();
  const unread = useUnreadCount().data?.count ?? 0;
  const actions = usePendingAiActions().data ?? [];
  const go = useOfferedLink();
  const setFilter = useAppStore((s) => s.setPendingActionFilter);
  const first = hasBriefContent(brief.data) ? brief.data?.sections[0] : undefined;
  const summaries = actions.filter((a) => a.actionType === 'send_meeting_summary_email').length;
  const tasks = actions.filter((a) => a.actionType === 'create_task').length;
  const openAi = go({ view: 'ai' });
  const confirm = (filter: string) => () => {
    setFilter(filter);
    openAi?.();
  };
  return (
    <WidgetCard
      title={BRIEF_WIDGET_TEXT.title}
      testId="widget-daily-brief"
      className={props.className}
      actions={
        <>
          <LinkButton link={{ view: 'ai' }} variant="secondary">{BRIEF_WIDGET_TEXT.askFollowUp}</LinkButton>
          <Button size="sm" variant="ghost" disabled={brief.isFetching} onClick={() => void brief.refetch()}>
            {brief.isFetching && brief.data ? BRIEF_WIDGET_TEXT.refreshing : BRIEF_WIDGET_TEXT.refresh}
          </Button>
          {summaries > 0 && openAi ? <Button size="sm" onClick={confirm('send_meeting_summary_email')}>{withCount(BRIEF_WIDGET_TEXT.confirmMom, summaries)}</Button> : null}
          {tasks > 0 && openAi ? <Button size="sm" onClick={confirm('create_task')}>{withCount(BRIEF_WIDGET_TEXT.confirmTasks, tasks)}</Button> : null}
        </>
      }
    >
      {brief.isFetching && !brief.data ? (
        <p className="text-sm text-text-secondary">{BRIEF_WIDGET_TEXT.generating}</p>
      ) : first ? (
        <div>
          <p className="text-sm font-medium text-text">{first.title}</p>
          <ul className="list-disc pl-5 text-sm text-text-secondary">
            {first.items.map((item, i) => <li key={i}>{item}</li>)}
          </ul>
        </div>
      ) : (
        <p className="text-sm text-text-secondary">
          {unread > 0 ? `You have ${countOf(unread, 'unread notification')}. Open the Inbox to review them.` : BRIEF_WIDGET_TEXT.caughtUp}
        </p>
      )}
    </WidgetCard>
  );
}
