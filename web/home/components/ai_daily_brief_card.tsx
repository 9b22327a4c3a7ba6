import { useState, type ReactNode } from 'react';
import { Badge, Button, Card } from '@zentrova-one/ui';
import { Sparkles } from 'lucide-react';
import { briefPoints, type ReadBrief } from '../lib/daily_brief';

export const BRIEF_CARD_TEXT = {
  title: 'AI Daily Brief',
  subtitle: 'Key updates and actions for today',
  beta: 'Beta',
  generating: 'Generating daily brief…',
  nothing: "No activity to summarize. You're all caught up.",
  viewDetails: 'View Details',
  hideDetails: 'Hide Details',
  recommendation: 'AI recommendation:',
} as const;

export interface AiDailyBriefCardProps {
  brief: ReadBrief | null;
  loading: boolean;
  /** The dashboard's own points, shown when the brief has none. */
  fallbackPoints: readonly string[];
  recommendation?: string;
  subtitle?: string;
  footer?: ReactNode;
}

/** The large brief card of the role dashboards. */
export function AiDailyBriefCard(props: AiDailyBriefCardProps) {
  const [open, setOpen] = useState(false);
  const points = briefPoints(props.brief, props.fallbackPoints);
  const hasDetails = props.brief !== null || Boolean(props.recommendation);
  return (
    <Card data-testid="ai-daily-brief" className="flex min-w-0 flex-col gap-3 border-primary/30 bg-gradient-to-br from-primary/10 to-transparent">
      <div className="flex items-start gap-3">
        <span className="flex size-9 shrink-0 items-center justify-center rounded-lg bg-primary text-primary-foreground">
          <Sparkles className="size-5" aria-hidden="true" />
        </span>
        <div className="min-w-0 flex-1">
          <div className="flex items-center gap-2">
            <h2 className="text-base font-semibold text-text">{BRIEF_CARD_TEXT.title}</h2>
            <Badge variant="mention">{BRIEF_CARD_TEXT.beta}</Badge>
          </div>
          <p className="text-sm text-text-secondary">{props.subtitle ?? BRIEF_CARD_TEXT.subtitle}</p>
        </div>
      </div>
      {props.loading && points.length === 0 ? (
        <p className="text-sm text-text-secondary">{BRIEF_CARD_TEXT.generating}</p>
      ) : points.length === 0 ? (
        <p className="text-sm text-text-secondary">{BRIEF_CARD_TEXT.nothing}</p>
      ) : (
        <ul className="flex list-disc flex-col gap-1 pl-5 text-sm text-text" data-testid="brief-points">
          {points.map((point, i) => (
            <li key={i}>{point}</li>
          ))}
        </ul>
      )}
      {hasDetails ? (
        <div className="flex flex-col gap-2">
          <Button variant="ghost" size="sm" className="self-start" aria-expanded={open} onClick={() => setOpen(!open)}>
            {open ? BRIEF_CARD_TEXT.hideDetails : BRIEF_CARD_TEXT.viewDetails}
          </Button>
          {open ? (
            <div className="flex flex-col gap-3 rounded-md border border-border bg-surface p-3 text-sm" data-testid="brief-details">
              {props.recommendation ? (
                <p className="text-text">
                  <span className="font-semibold">{BRIEF_CARD_TEXT.recommendation}</span> {props.recommendation}
                </p>
              ) : null}
              {(props.brief?.sections ?? []).map((section, i) => (
                <div key={i}>
                  <h3 className="font-medium text-text">{section.title}</h3>
                  <ul className="list-disc pl-5 text-text-secondary">
                    {section.items.map((item, j) => (
                      <li key={j}>{item}</li>
                    ))}
                  </ul>
                </div>
              ))}
            </div>
          ) : null}
        </div>
      ) : null}
      {props.footer}
    </Card>
  );
}
