import { COMMON_REACTIONS } from './room_rules';

/** The eight common reactions; choosing one hands it on and closes the menu. */
export function ReactionMenu({ className, itemClassName, onPick }: { className: string; itemClassName?: string; onPick(emoji: string): void }) {
  return (
    <div className={className} role="menu">
      {COMMON_REACTIONS.map((emoji) => (
        <button key={emoji} type="button" role="menuitem" className={itemClassName} onClick={() => onPick(emoji)}>
          {emoji}
        </button>
      ))}
    </div>
  );
}
