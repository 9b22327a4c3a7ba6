import { Bell, Building2, CheckCircle2, Circle, Mail, MailX, MessageSquare, Sparkles, StickyNote, UserPlus, Webhook, ArrowRightLeft, CalendarCheck, Search, type LucideIcon } from 'lucide-react';
import type { GrowthActivity } from '../types';
import { activityLine } from '../lib/company';

const MARKS: Record<string, LucideIcon> = {
  COMPANY_DISCOVERED: Search, COMPANY_CREATED: Building2, AI_RESEARCH_COMPLETED: Sparkles, PROSPECT_QUALIFIED: CheckCircle2, CONTACT_FOUND: UserPlus, CONTACT_ADDED: UserPlus,
  MESSAGE_GENERATED: Sparkles, MESSAGE_APPROVED: CheckCircle2, EMAIL_SENT: Mail, EMAIL_BOUNCED: MailX, REPLY_RECEIVED: MessageSquare, REPLY_CLASSIFIED: MessageSquare,
  STAGE_CHANGED: ArrowRightLeft, DEMO_BOOKED: CalendarCheck, WEBHOOK_RECEIVED: Webhook, INTEGRATION_REQUEST: Webhook, DISCOVERY_COMPLETED: Search, NOTE_ADDED: StickyNote, UNSUBSCRIBED: Bell,
};

/** The activity of a company or campaign, one line each with its type's mark (a bullet for an unknown type). */
export function ActivityTimeline({ activities }: { activities: GrowthActivity[] }) {
  if (activities.length === 0) return <p className="text-sm text-text-secondary">No activity yet.</p>;
  return (
    <ul className="flex flex-col gap-3">
      {activities.map((a) => {
        const Mark = MARKS[a.type] ?? Circle;
        const line = activityLine(a);
        return (
          <li key={a.id} className="flex gap-2 text-sm" data-type={a.type}>
            <Mark aria-hidden className="mt-0.5 size-4 shrink-0 text-text-muted" />
            <div>
              <p>
                {line.lead && <span className="font-medium">{line.lead} — </span>}
                {line.text}
              </p>
              <p className="text-xs text-text-secondary">{line.meta}</p>
            </div>
          </li>
        );
      })}
    </ul>
  );
}
