import { useState } from 'react';
import { ChevronDown } from 'lucide-react';
import { cn } from '@zentrova-one/ui';

export const FAQS: ReadonlyArray<[string, string]> = [
  ['How do I reset my password?', 'On the sign-in screen choose "Forgot password?", enter your e-mail and follow the six-digit code we send you.'],
  ['How do I invite a teammate?', 'Administrators invite people from Administration → People with their e-mail and a role.'],
  ['How do I create a workspace?', 'Administrators add workspaces from Administration → Organisation.'],
  ['Can guests access channels and projects?', 'Guests and external collaborators see only the channels and projects they are added to.'],
  ['How are permissions decided?', 'Each member holds a role; the role grants permissions and data scopes, and every screen checks them.'],
  ['Where are meeting recordings stored?', 'Recordings are kept in Drive with the meeting, visible to its participants.'],
  ['What platforms are supported?', 'The desktop app on Windows, macOS and Linux, and the web app in current browsers.'],
  ['How do I switch organisations?', 'Open the user menu at the top right and choose another organisation under "Switch organisation".'],
  ['How do I contact support?', 'Raise a ticket on the "Support Tickets" tab; it goes to the role you choose.'],
];

/** Nine frequent questions; one unfolds at a time. */
export function FaqsTab() {
  const [open, setOpen] = useState<number | null>(null);
  return (
    <ul className="flex flex-col divide-y divide-border rounded-lg border border-border bg-surface-elevated">
      {FAQS.map(([question, answer], i) => (
        <li key={question}>
          <button type="button" aria-expanded={open === i} onClick={() => setOpen(open === i ? null : i)} className="flex w-full items-center gap-2 px-4 py-3 text-left text-sm font-medium text-text">
            <span className="flex-1">{question}</span>
            <ChevronDown aria-hidden className={cn('size-4 transition-transform', open === i && 'rotate-180')} />
          </button>
          {open === i && <p className="px-4 pb-3 text-sm text-text-secondary">{answer}</p>}
        </li>
      ))}
    </ul>
  );
}
