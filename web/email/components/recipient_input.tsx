// A recipient field: chips, suggestions from the mailbox's contacts, and committing typed addresses.
import { X } from 'lucide-react';
import { useEffect, useState, type KeyboardEvent } from 'react';
import { emailApi } from '../api';
import { addRecipient, parseRecipient } from '../lib/compose';
import type { Address, EmailContact } from '../types';

export interface RecipientInputProps {
  label: 'To' | 'Cc' | 'Bcc';
  value: Address[];
  onChange(next: Address[]): void;
}

export function RecipientInput({ label, value, onChange }: RecipientInputProps) {
  const [text, setText] = useState('');
  const [suggestions, setSuggestions] = useState<EmailContact[]>([]);

  useEffect(() => {
    const q = text.trim();
    if (q.length < 2) {
      setSuggestions([]);
      return;
    }
    let live = true;
    const timer = setTimeout(() => {
      emailApi.contacts(q).then((found) => live && setSuggestions(found), () => live && setSuggestions([]));
    }, 150);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [text]);

  const commit = () => {
    if (!text.trim()) return;
    const parsed = parseRecipient(text);
    if (!parsed) return;
    onChange(addRecipient(value, parsed));
    setText('');
    setSuggestions([]);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' || event.key === ',') {
      event.preventDefault();
      commit();
    } else if (event.key === 'Backspace' && text === '' && value.length) {
      onChange(value.slice(0, -1));
    }
  };
  const choose = (c: EmailContact) => {
    onChange(addRecipient(value, c.name ? { name: c.name, address: c.address } : { address: c.address }));
    setText('');
    setSuggestions([]);
  };

  return (
    <div className="relative flex flex-wrap items-center gap-1 border-b border-border px-3 py-1 text-sm">
      <span className="text-text-muted">{label}</span>
      {value.map((a) => (
        <span key={a.address} title={a.address} className="flex items-center gap-1 rounded-full bg-border/50 px-2 text-xs">
          {a.name || a.address}
          <button type="button" aria-label={`Remove ${a.address}`} onClick={() => onChange(value.filter((x) => x.address !== a.address))}><X className="size-3" /></button>
        </span>
      ))}
      <input
        aria-label={label}
        value={text}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={onKeyDown}
        onBlur={() => setTimeout(commit, 150)}
        className="h-7 min-w-24 flex-1 bg-transparent outline-none"
      />
      {suggestions.length > 0 && (
        <ul role="listbox" aria-label={`${label} suggestions`} className="absolute top-full left-10 z-10 w-72 rounded border border-border bg-surface shadow-lg">
          {suggestions.map((c) => (
            <li key={c.address} role="option" aria-selected={false}>
              <button type="button" onMouseDown={(e) => e.preventDefault()} onClick={() => choose(c)} className="w-full px-2 py-1 text-left text-sm hover:bg-border/50">
                {c.name ? `${c.name} <${c.address}>` : c.address}
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
