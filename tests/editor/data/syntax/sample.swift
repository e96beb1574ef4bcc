import Foundation

/* A counter that
   says "hello" */
struct Counter {
    var count = 0x1F
    init(start: Int) { count = start }
    func next() -> Int { return count + 1_000 }
}

let text = "if \"quoted\" // not a comment"
let scale = 2.5e-3 // line comment with "quotes"
let letter = 'x'
print(Counter(start: 3).next())
let имя = ifпривет + при
