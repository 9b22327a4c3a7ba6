import type { ReactNode } from 'react';
import { Badge, type BadgeVariant } from '@zentrova-one/ui';
import { DashCard, Quiet } from '../dashboard_parts';

/** A widget: its title, an optional count badge, its body and its actions. */
export function WidgetCard(props: { title: string; badge?: ReactNode; badgeVariant?: BadgeVariant; actions?: ReactNode; children: ReactNode; testId: string; className?: string }) {
  return (
    <DashCard
      title={props.title}
      testId={props.testId}
      className={props.className}
      actions={props.badge !== undefined && props.badge !== null ? <Badge variant={props.badgeVariant ?? 'secondary'}>{props.badge}</Badge> : undefined}
    >
      <div className="flex flex-1 flex-col gap-2">{props.children}</div>
      {props.actions ? <div className="flex flex-wrap gap-1.5">{props.actions}</div> : null}
    </DashCard>
  );
}

/** The two-line empty state of a widget. */
export function WidgetEmpty(props: { title: string; text: string }) {
  return (
    <div>
      <p className="text-sm font-medium text-text">{props.title}</p>
      <Quiet>{props.text}</Quiet>
    </div>
  );
}

/** A row that opens something when there is somewhere to go. */
export function WidgetRow(props: { onClick: (() => void) | null; children: ReactNode }) {
  return (
    <button
      type="button"
      disabled={!props.onClick}
      onClick={props.onClick ?? undefined}
      className="flex w-full cursor-pointer flex-col gap-0.5 rounded-md p-2 text-left hover:bg-border/40 disabled:cursor-default disabled:hover:bg-transparent"
    >
      {props.children}
    </button>
  );
}
